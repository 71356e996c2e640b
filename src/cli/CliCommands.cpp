#include "cli/CliCommands.h"
#include "cli/ImagingCommands.h"

// Add each command's run function here, one line per command.
int runGlInfo(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runRender(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runTemplateCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runFlatten(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runPaint(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runModels(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runSettings(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runPresets(const QStringList &arguments, QTextStream &out, QTextStream &err);

const QList<CliCommand> &cliCommands()
{
    static const QList<CliCommand> commands = {
        {"filter", "filter NAME [--s0 V] [--s1 V] [--s2 V] [--seed N] [--repeat N] IN OUT", runFilterCommand},
        {"rotate-flip", "rotate-flip CODE IN OUT   (CODE 1, 3, 4 or 6)", runRotateFlipCommand},
        {"convert", "convert [--quality Q] IN OUT", runConvertCommand},
        {"gl-info", "gl-info      show the OpenGL renderer and version the render device gets", runGlInfo},
        {"render", "render --model ID|CAPTION [--face N=FILE]... [--library LIB --template NAME] [--set KEY=VALUE]... [--smooth S] [--size PX|WxH | --preset NAME[,NAME]...] [--transparent] [--aa off|2|4] [--quality Q] [--dpi N] [--repeat N] [--fit [MARGIN]] [--wrap FILE --trim WxH(in|mm) --pages N --paper NAME [--bleed LENGTH] [--spine-text-pages N]] OUT", runRender},
        {"template", "template list LIB | save LIB NAME [--face N=FILE]... [--yes] | extract LIB INDEX DIR [--force] | delete LIB NAME...", runTemplateCommand},
        {"flatten", "flatten BACKGROUND OUT [--frames] [--layer FILE | --text TEXT [text options]] [--at X,Y] [--box W,H] [--turn cw|ccw|h|v]... [--clip X,Y,...]...", runFlatten},
        {"paint", "paint (--in FILE | --size WxH) [--factor F] [--set KEY=VALUE]... [--repeat N] STEP... OUT", runPaint},
        {"models", "models       list the cover models with their faces and recommended sizes", runModels},
        {"settings", "settings [--model ID|CAPTION]   list render's --set keys with ranges and defaults", runSettings},
        {"presets", "presets      list render's --preset names with their picture sizes", runPresets},
    };
    return commands;
}

int cliFail(QTextStream &err, const QString &message)
{
    err << "vantrel-cli: " << message << Qt::endl;
    return 1;
}

std::optional<CliFaceFile> cliFaceFile(const QString &value)
{
    const qsizetype equals = value.indexOf(QLatin1Char('='));
    bool isNumber = false;
    const int face = value.left(equals).toInt(&isNumber);
    if (equals < 0 || !isNumber || face < 1 || face > 15)
        return std::nullopt;
    return CliFaceFile{face, value.mid(equals + 1)};
}
