#pragma once
#include <QString>

class AppPaths;
class Device;
class SettingsStore;

// The facts a user sends with a problem report: program and Qt versions, the system,
// the OpenGL the 3D view got, and where the program keeps its files and settings.
struct SystemInfo {
    QString programVersion;
    QString qtVersion;       // the one running, and the one built against when they differ
    QString platform;        // system, kernel, processor, Qt's window system plugin
    QString openGl;          // renderer and version, or why there is none
    QString dataFolder;
    QString workFolder;
    QString templatesFolder; // the one the settings name now
    QString settingsFile;

    static SystemInfo collect(const AppPaths &paths, const SettingsStore &settings, const QString &openGl);
    // One "Name: value" line each, in the order above.
    QString toText() const;
};

// The render device described for people: "<renderer>, OpenGL <version>" for the OpenGL
// device; a missing or failed device says so.
QString describeRenderDevice(const Device *device);
