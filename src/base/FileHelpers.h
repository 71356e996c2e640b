#pragma once
#include <QString>
#include <cstdint>

class Prompts;

// Path helpers. Paths use '/' as the separator throughout the program.

// The text after the last '/'; the whole text when there is none.
QString FileNameOf(const QString &path);
// The text after the last '.' (the whole text when there is no dot), with a leading dot
// when withDot is true. "Face1.Jpg" -> "Jpg" / ".Jpg".
QString ExtensionOf(const QString &path, bool withDot);
// The path up to (not including) its last '.', then "." + extension unless the extension
// is empty. A path without a dot is returned with the extension appended.
QString ChangeExtension(const QString &path, const QString &extension);
// The text before the last '/', without a trailing '/'; empty when there is no '/'.
QString FolderOf(const QString &path);
// "1024 Bytes", "1.5 Kb", "1.00 Mb": up to 1024 bytes as bytes, then Kb, then Mb above
// 1024 Kb, with at most two decimals cut (not rounded).
QString SizeText(std::uint32_t byteCount);

// True when the path names an existing file or folder. A missing file, folder or
// device is simply false. Any other error (permissions on a parent, I/O error, a loop
// of links) is shown as "Error Number: ..." through prompts when given, and the answer
// is false: the program goes on, so open documents are never lost to a stat() error.
bool FileExists(const QString &path, Prompts *prompts = nullptr);

// Creates a unique, empty work file "<folder>/<prefix><hex>.tmp" atomically (O_EXCL) and
// returns its name in name. prefix is cut to three characters; an empty folder means the
// system temporary folder. With unique != 0 the name is formed from that number and the
// file is not created. Returns false when no name could be made; shows nothing.
bool MakeTempFileName(const QString &folder, const QString &prefix, std::uint16_t unique, QString &name);
