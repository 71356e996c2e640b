#pragma once
#include <cstdint>
#include <random>

// A source of uniform random numbers in [0, 1) for the Diffuse filter. Injectable so
// that tests and the command line can fix the sequence.
class UniformGenerator {
public:
    virtual ~UniformGenerator() = default;
    virtual double next() = 0; // [0, 1)
};

// Mersenne twister with a fixed default seed: like the program always has, every run
// draws the same sequence from its start unless a seed is given.
class SeededUniformGenerator : public UniformGenerator {
public:
    explicit SeededUniformGenerator(std::uint32_t seed = std::mt19937::default_seed) : m_engine(seed) {}
    double next() override;

private:
    std::mt19937 m_engine;
};

// One generator for the whole program, never reseeded, so its position carries from one
// Diffuse run to the next. The filter browser does not use it: it restarts a generator
// with the default seed for every sample and for Apply, so a preview can be repeated and
// Apply gives what `vantrel-cli filter` gives without --seed.
UniformGenerator &programUniformGenerator();
