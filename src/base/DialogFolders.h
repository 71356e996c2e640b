#pragma once
#include <QString>

#include <optional>

class Prompts;
class SettingsStore;

// Each kind of file dialog opens in the folder the user last chose a file in with it,
// kept in the settings store across runs; the first time, and when that folder has gone,
// in the user's pictures folder (or home), never the process's working folder.
enum class DialogKind { OpenImage, FacePicture, FloorTexture, SaveImage };

QString dialogFolder(const SettingsStore &settings, DialogKind kind);
// Remembers the folder of a file the user chose in a dialog of that kind.
void rememberDialogFolder(SettingsStore &settings, DialogKind kind, const QString &chosenFile);

// The "Open" dialog of that kind with filter (its first entry chosen), starting in the
// kind's folder; the folder of a chosen file is remembered. Nothing when cancelled.
std::optional<QString> chooseFileToOpen(Prompts &prompts, SettingsStore &settings, DialogKind kind,
                                        const QString &filter);
