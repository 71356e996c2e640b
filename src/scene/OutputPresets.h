#pragma once
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

class AppPaths;
struct CoverModel;

// A named picture size for a destination (a shop, a social network): the picture's
// pixels and how it is drawn there.
struct OutputPreset {
    QString name; // lower case letters, digits, '-' and '_': it becomes part of file names
    QSize size;
    // Pixels kept free at the top and at the bottom (the platform draws over them).
    int keepFreeVertically = 0;
    // The front face's picture itself, scaled to fit, instead of the 3D model: shops
    // take the flat cover, not a product shot, as the cover.
    bool flatFront = false;
    // False where the destination refuses transparency.
    bool transparencyAllowed = true;
    QString description;
};

// The presets shipped in the data folder, with the user's own file laid over them: an
// entry of the same name replaces the shipped one, others are added after. Problems
// with either file are warnings naming the file and line; what could be read is kept.
struct OutputPresetList {
    std::vector<OutputPreset> presets;
    QStringList warnings;

    const OutputPreset *find(const QString &name) const;
};

inline constexpr int kMinimumPictureSide = 16;
inline constexpr int kMaximumPictureSide = 8192;

OutputPresetList readOutputPresets(const QString &shippedFile, const QString &userFile);
// readOutputPresets with the data folder's "presets.json" and userPresetsFile().
OutputPresetList readOutputPresets(const AppPaths &paths);
// "presets.json" in the program's per-user configuration folder.
QString userPresetsFile();

// The number (1-based) of the model's front face: the face a flat cover shows.
int frontFaceNumber(const CoverModel &model);
// The front picture scaled to fit size, proportions kept, centred on background.
QImage flatFrontPicture(const QImage &front, QSize size, QColor background);
