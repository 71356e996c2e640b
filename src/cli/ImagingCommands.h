/*
 * Declares the filter, rotate-flip and convert entry points, which share one signature: arguments,
 * output stream, error stream and an int result.
 */
#pragma once
#include <QStringList>
#include <QTextStream>

// vantrel-cli's picture commands (FilterCommands.cpp): filter, rotate-flip, convert.
int runFilterCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runRotateFlipCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runConvertCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
