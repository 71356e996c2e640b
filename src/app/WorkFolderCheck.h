#pragma once
#include <QString>

class Prompts;
class WorkFolderLease;

inline const QString kNoWorkFolderText =
    QStringLiteral("Vantrel cannot start: its work folder cannot be created or written.");

// Start-up's check of the work folder: the program keeps its face textures and history
// there, so without it nothing the user does could be shown or undone. False, after
// saying so with the folder and the system's reason, when the lease is not usable.
bool checkWorkFolder(const WorkFolderLease &lease, Prompts &prompts);
