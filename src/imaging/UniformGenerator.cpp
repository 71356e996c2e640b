#include "imaging/UniformGenerator.h"

double SeededUniformGenerator::next()
{
    // 32 random bits scaled by 2^-32: exactly representable, never 1.0.
    return double(m_engine()) * (1.0 / 4294967296.0);
}

UniformGenerator &programUniformGenerator()
{
    static SeededUniformGenerator generator;
    return generator;
}
