#pragma once
#include <QString>
#include <memory>

class QLockFile;

// The program's folders:
//  - data folder: read-only meshes, textures and help. In a build tree it is "data"
//    beside the executable; installed it is <prefix>/share/vantrel. VANTREL_DATA_DIR
//    overrides both.
//  - work folder: this instance's own "Temp" folder for work textures, history
//    snapshots and captures, under the per-user cache location. Each running instance
//    gets a folder of its own (see WorkFolderLease), so two instances never share work
//    files, and a crashed instance's files go with its folder.
//  - templates folder: the default template library folder, per-user data location.
class AppPaths {
public:
    AppPaths(QString dataFolder, QString workFolder, QString templatesFolder);

    // Resolves the data folder from the executable's location (call after the
    // application object exists). The work folder is left empty: take one with
    // WorkFolderLease and set it with withWorkFolder().
    static AppPaths forUser();
    // Everything below root (data folder root/data, work folder root/Temp,
    // root/Templates), created as needed. For tests.
    static AppPaths underRoot(const QString &root);

    AppPaths withWorkFolder(const QString &workFolder) const;
    AppPaths withDataFolder(const QString &dataFolder) const;

    const QString &dataFolder() const { return m_data; }
    const QString &workFolder() const { return m_work; }
    const QString &templatesFolder() const { return m_templates; }

    // dataFolder + "/" + name, name as the program spells it ("Wood.bmp").
    QString dataFile(const QString &name) const;
    QString workFile(const QString &name) const;

    // Creates the work and templates folders when missing. False when one cannot be made.
    bool ensureFolders() const;

private:
    QString m_data;
    QString m_work;
    QString m_templates;
};

// Owns one instance's work folder "<base>/<unique>" for the life of the process and
// removes it on destruction. Folders left by instances that died (their lock is free)
// are removed when the next instance starts.
class WorkFolderLease {
public:
    explicit WorkFolderLease(const QString &baseFolder);
    ~WorkFolderLease();
    WorkFolderLease(const WorkFolderLease &) = delete;
    WorkFolderLease &operator=(const WorkFolderLease &) = delete;

    // Valid when the folder was made and a file could be written in it.
    bool isValid() const { return !m_folder.isEmpty(); }
    const QString &folder() const { return m_folder; }
    // Why the lease is not valid: the folder and the system's reason.
    const QString &error() const { return m_error; }

    // The per-user base folder for work folders ("<cache>/Temp").
    static QString defaultBase();

private:
    QString m_folder;
    QString m_error;
    std::unique_ptr<QLockFile> m_lock;
};
