#pragma once
#include <QSettings>
#include <QString>

#include <memory>

class AppPaths;

// The per-user settings store: organisation and application "Vantrel", group
// "Settings", every value stored as text. Values are read where they are used, each
// time; a missing or unreadable value gives the default.
namespace SettingKeys {
inline const QString MainLeft = QStringLiteral("MainLeft");
inline const QString MainTop = QStringLiteral("MainTop");
inline const QString MainWidth = QStringLiteral("MainWidth");
inline const QString MainHeight = QStringLiteral("MainHeight");
// The model shown last and where the 3D view's window was, in pixels of the window area.
inline const QString CurrentModel = QStringLiteral("CurrentModel");
inline const QString View3DLeft = QStringLiteral("View3DLeft");
inline const QString View3DTop = QStringLiteral("View3DTop");
inline const QString View3DWidth = QStringLiteral("View3DWidth");
inline const QString View3DHeight = QStringLiteral("View3DHeight");
inline const QString Toolbar = QStringLiteral("Toolbar");
inline const QString ColorBox = QStringLiteral("ColorBox");
inline const QString SettingsBar = QStringLiteral("SettingsBar");
inline const QString Rulers = QStringLiteral("Rulers");
inline const QString DefaultTempFolder = QStringLiteral("DefaultTempFolder");
inline const QString DefaultTempFormat = QStringLiteral("DefaultTempFormat");
inline const QString DefaultSaveFileJPGCompression = QStringLiteral("DefaultSaveFileJPGCompression");
// Anti-aliasing of the final picture: samples per pixel side, 1 (off), 2 or 4.
inline const QString AntiAliasing = QStringLiteral("AntiAliasing");
// The side in pixels of the picture "Smooth and save image" writes, and whether its
// background is transparent.
inline const QString FinalPictureSize = QStringLiteral("FinalPictureSize");
inline const QString FinalPictureTransparent = QStringLiteral("FinalPictureTransparent");
// The saved picture's height when it is not square; 0 or none: as high as wide.
inline const QString FinalPictureHeight = QStringLiteral("FinalPictureHeight");
// The density the saved picture records, in dots per inch; 0 records none of its own.
inline const QString FinalPictureDotsPerInch = QStringLiteral("FinalPictureDotsPerInch");
} // namespace SettingKeys

// Defaults of the table; placement in twips.
namespace SettingDefaults {
inline constexpr float MainLeft = 1000.0f;
inline constexpr float MainTop = 1000.0f;
inline constexpr float MainWidth = 6500.0f;
inline constexpr float MainHeight = 6500.0f;
inline constexpr bool Toolbar = true;
inline constexpr bool ColorBox = true;
inline constexpr bool SettingsBar = true;
inline constexpr bool Rulers = false;
// "DefaultTempFormat" has two defaults: faces taken from untitled images use ".png" until
// the preferences are first confirmed, while the preferences dialog shows ".Jpg".
inline constexpr int DefaultTempFormatForFaces = 3;
inline constexpr int DefaultTempFormatInPreferences = 1;
inline constexpr int DefaultSaveFileJPGCompression = 100;
inline constexpr int AntiAliasing = 4;
inline constexpr int FinalPictureSize = 500;
inline constexpr int FinalPictureSizeMinimum = 500;
inline constexpr int FinalPictureSizeMaximum = 8192;
inline constexpr bool FinalPictureTransparent = false;
inline constexpr int FinalPictureDotsPerInch = 0;
} // namespace SettingDefaults

class SettingsStore {
public:
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // Why the settings file cannot be used, as a line for the user; empty when it can.
    // A settings file that is a FIFO or a device would make reading it wait forever or
    // never end, so the store then is not read (every value is its default) and saves
    // nothing.
    const QString &problem() const { return m_problem; }

    QString readText(const QString &key, const QString &defaultValue) const;
    float readFloat(const QString &key, float defaultValue) const;
    int readInt(const QString &key, int defaultValue) const;
    bool readBool(const QString &key, bool defaultValue) const;

    void writeText(const QString &key, const QString &value);
    void writeFloat(const QString &key, float value);
    void writeInt(const QString &key, int value);
    void writeBool(const QString &key, bool value); // "True" / "False"

    // The template folder: "DefaultTempFolder", else the per-user Templates folder.
    QString templateFolder(const AppPaths &paths) const;
    // JPEG quality 0..100 from "DefaultSaveFileJPGCompression" (clamped), default 100.
    int jpegQuality() const;
    // The final picture's anti-aliasing from "AntiAliasing": 1, 2 or 4; any other value
    // gives the default 4.
    int antiAliasing() const;
    // The saved picture's side from "FinalPictureSize", clamped to 500..8192.
    int finalPictureSize() const;

    // Writes pending changes to the settings file. False, with reason set to a line for
    // the user, when QSettings reports that the file could not be written. (QSettings
    // writes the file itself, replacing it only when the whole new file is written.)
    bool sync(QString *reason = nullptr);

    // The file the settings live in (shown in the about box's system information).
    QString fileName() const;

private:
    QString m_problem;
    std::unique_ptr<QSettings> m_store;
};
