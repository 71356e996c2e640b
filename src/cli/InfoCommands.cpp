// models and settings: what render takes, printed from the catalogue the program itself
// uses, so the lists cannot drift from what the scene does.
#include "cli/CliCommands.h"

#include "scene/Catalogue.h"

namespace {

// Shortest text that reads the value back: 0.875, -143, 0.3495843.
QString numberText(float value)
{
    // The float is widened to double and printed with at most seven significant digits in 'g'
    // form. For example, 0.875f prints as 0.875, and whole values carry no trailing zeros.
    return QString::number(static_cast<double>(value), 'g', 7);
}

// The lowest byte is printed first as red, then the next two bytes as green and blue, and the top
// byte is ignored. For example, 0x00FF8000 prints as #0080ff.
QString packedColourText(std::uint32_t packed)
{
    return QStringLiteral("#%1%2%3")
        .arg(packed & 0xFFu, 2, 16, QLatin1Char('0'))
        .arg((packed >> 8) & 0xFFu, 2, 16, QLatin1Char('0'))
        .arg((packed >> 16) & 0xFFu, 2, 16, QLatin1Char('0'));
}

// Columns are 16 and 18 wide and are padded, not cut. The value is padded to 9 only when a note
// follows, so rows without a note end at the value.
void printRow(QTextStream &out, const QString &key, const QString &range, const QString &value, const QString &note = {})
{
    out << "  " << key.leftJustified(16) << ' ' << range.leftJustified(18) << ' ';
    if (note.isEmpty())
        out << value;
    else
        out << value.leftJustified(9) << "  " << note;
    out << '\n';
}

} // namespace

int runModels(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (!arguments.isEmpty())
        return cliFail(err, QStringLiteral("models takes no arguments"));
    for (const CoverModel &model : coverModels()) {
        out << model.id << "  " << model.caption << '\n';
        // Faces are numbered from 1 and right-aligned to two places, beside the size they are
        // meant to be.
        for (std::size_t i = 0; i < model.faces.size(); ++i) {
            const CoverFace &face = model.faces[i];
            out << "     face " << QString::number(i + 1).rightJustified(2) << "  "
                << face.caption.leftJustified(13) << ' '
                << QStringLiteral("%1 x %2 px").arg(face.recommendedWidth).arg(face.recommendedHeight).leftJustified(13)
                << ' ' << face.placement << '\n';
        }
    }
    out.flush();
    return 0;
}

int runSettings(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // Model 0 is used when no --model is given.
    const CoverModel *model = findCoverModel(0);
    if (!arguments.isEmpty()) {
        // The only accepted form is exactly `--model X`.
        if (arguments.size() != 2 || arguments[0] != QLatin1String("--model"))
            return cliFail(err, QStringLiteral("usage: settings [--model ID|CAPTION]"));
        model = findCoverModel(arguments[1]);
        if (!model)
            return cliFail(err, QStringLiteral("unknown model \"%1\" (0 to 8 or a model's caption)").arg(arguments[1]));
    }
    // The values render starts from: the model's defaults over white colours.
    SceneSettings settings;
    // Both colours are set to white before applyDefaultSettings runs, so any colour the defaults
    // leave alone shows as white.
    settings.BackColor = settings.FloorColor = kWhite;
    settings.CurrentModel = model->id;
    applyDefaultSettings(settings, *model);

    out << "Settings of model " << model->id << " \"" << model->caption
        << "\", for render --set KEY=VALUE (unset keys keep the default):\n";
    printRow(out, QStringLiteral("KEY"), QStringLiteral("RANGE"), QStringLiteral("DEFAULT"));
    for (int slider = 0; slider < kSliderCount; ++slider) {
        const QString key = sliderKey(slider);
        // Sliders without a key cannot be set through render and are not listed.
        if (key.isEmpty())
            continue;
        const SceneSliderRange range = sliderRange(slider, model->id);
        QString note;
        // Only the five sliders starting at ModelParams0 get a note. For a model with three
        // parameter sliders, the fourth and fifth are marked unused, and the rest name the model's
        // action.
        const int parameter = slider - Slider::ModelParams0;
        if (parameter >= 0 && parameter < 5) {
            note = parameter < model->parameterSliderCount
                ? model->modelActions[static_cast<std::size_t>(parameter)].name
                : QStringLiteral("(not used by this model)");
        }
        printRow(out, key, QStringLiteral("%1 to %2").arg(numberText(range.minimum), numberText(range.maximum)),
                 numberText(sliderValue(settings, slider)), note);
    }
    // The switches and colours are printed after the sliders, in the same column layout.
    printRow(out, QStringLiteral("FloorVisible"), QStringLiteral("true or false"), settings.FloorVisible ? QStringLiteral("true") : QStringLiteral("false"));
    printRow(out, QStringLiteral("Reflect"), QStringLiteral("true or false"), settings.Reflect ? QStringLiteral("true") : QStringLiteral("false"));
    printRow(out, QStringLiteral("BackColor"), QStringLiteral("#rrggbb"), packedColourText(settings.BackColor));
    printRow(out, QStringLiteral("FloorColor"), QStringLiteral("#rrggbb"), packedColourText(settings.FloorColor));
    out.flush();
    return 0;
}
