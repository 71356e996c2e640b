// presets: the picture sizes render --preset takes, shipped and the user's own.
#include "cli/CliCommands.h"

#include "base/AppPaths.h"
#include "scene/OutputPresets.h"

int runPresets(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (!arguments.isEmpty())
        return cliFail(err, QStringLiteral("presets takes no arguments"));
    const OutputPresetList list = readOutputPresets(AppPaths::forUser());
    for (const QString &warning : list.warnings)
        err << "vantrel-cli: warning: " << warning << Qt::endl;
    for (const OutputPreset &preset : list.presets) {
        QStringList how;
        if (preset.keepFreeVertically > 0)
            how << QStringLiteral("%1 px free at top and bottom").arg(preset.keepFreeVertically);
        if (preset.flatFront)
            how << QStringLiteral("flat front");
        if (!preset.transparencyAllowed)
            how << QStringLiteral("opaque");
        out << preset.name << '\t' << preset.size.width() << 'x' << preset.size.height() << '\t'
            << (how.isEmpty() ? QStringLiteral("3D") : how.join(QStringLiteral(", "))) << '\t' << preset.description
            << Qt::endl;
    }
    return list.presets.empty() ? 1 : 0;
}
