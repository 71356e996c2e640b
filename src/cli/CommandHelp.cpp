// The text "vantrel-cli COMMAND --help" prints under the command's usage line.
#include "cli/CliCommands.h"

#include "imaging/FilterParameters.h"

#include <map>

QString commandHelp(const QString &name)
{
    static const std::map<QString, QString> texts = {
        {QStringLiteral("filter"),
         QStringLiteral("Runs one picture filter on IN and writes OUT. --s0 to --s2 are the filter's three\n"
                        "slider values (whole numbers, each filter has its own ranges), --seed fixes the\n"
                        "random sequence of Diffuse, --repeat N times N runs and prints the median.\n"
                        "Filters: %1\n")
             .arg(filterNames().join(QStringLiteral(", ")))},
        {QStringLiteral("rotate-flip"),
         QStringLiteral("Turns or mirrors IN into OUT. CODE 1: a quarter turn clockwise, 3: a quarter\n"
                        "turn anticlockwise, 4: flip left to right, 6: flip top to bottom.\n")},
        {QStringLiteral("convert"),
         QStringLiteral("Reads IN (BMP, PNG, JPEG, GIF, WMF, ...) and writes OUT in the format its name\n"
                        "ends in: .bmp, .png, .jpg or .gif. --quality is the JPEG quality, 0 to 100\n"
                        "(default: the program's setting, 100 when unset); from 90 on the colour\n"
                        "keeps its full resolution.\n")},
        {QStringLiteral("gl-info"),
         QStringLiteral("Creates the render device the way render does (OpenGL through EGL, no X\n"
                        "server) and prints its renderer and version, or why there is none.\n")},
        {QStringLiteral("render"),
         QStringLiteral("Draws a cover model the way the 3D view does and writes the final picture.\n"
                        "  --model ID|CAPTION   the model; see \"vantrel-cli models\"\n"
                        "  --face N=FILE        the picture of face N (numbers as models lists them)\n"
                        "  --library LIB --template NAME\n"
                        "                       faces from a template; --face still wins\n"
                        "  --set KEY=VALUE      a scene setting; see \"vantrel-cli settings --model ID\"\n"
                        "  --smooth S           final smoothing, 0 to 100 (default 0)\n"
                        "  --size PX|WxH        picture size, each side 16 to 8192 (default 500); a\n"
                        "                       wide or tall picture shows the middle of the square\n"
                        "                       of its longer side\n"
                        "  --preset NAME[,NAME]...\n"
                        "                       a destination's size, see \"vantrel-cli presets\";\n"
                        "                       with several, one file each from the same scene,\n"
                        "                       named OUT with -NAME before the extension\n"
                        "  --transparent        background and floor transparent (PNG or GIF only)\n"
                        "  --aa off|2|4         anti-aliasing of the picture (default 4)\n"
                        "  --quality Q          JPEG quality, 0 to 100 (default: the program's setting)\n"
                        "  --dpi N              density recorded in the file, 1 to 10000 dots per inch\n"
                        "                       (PNG, JPEG and BMP; GIF has no place for it)\n"
                        "  --repeat N           draw N timed frames first and print their times\n"
                        "  --wrap FILE          a book model's faces and proportions from its print-ready\n"
                        "                       full wrap (back, spine, front with bleed); with it:\n"
                        "    --trim WxH(in|mm)  trim size, as 6x9in or 152x229mm\n"
                        "    --pages N          page count, for the spine width\n"
                        "    --paper NAME       white, cream, standard-colour or premium-colour\n"
                        "    --bleed LENGTH     bleed on every side, as 0.125in or 3mm (default 0.125in)\n"
                        "    --spine-text-pages N  fewest pages for spine text (default 100)\n"
                        "                       A wrap of the wrong width, under 300 DPI or too thin for\n"
                        "                       spine text gives a warning and still renders.\n"
                        "  --fit [MARGIN]       move the camera so that model, shadow and mirror image\n"
                        "                       keep MARGIN percent free on every side (0 to 40,\n"
                        "                       default 5) and fill at least 85 % of the picture's\n"
                        "                       limiting side; beyond the zoom range the model is\n"
                        "                       scaled, all sides alike; a warning says when it\n"
                        "                       cannot, and the scene is then left as given\n"
                        "OUT ends in .bmp, .png, .jpg or .gif. PNG and JPEG files are tagged sRGB.\n")},
        {QStringLiteral("template"),
         QStringLiteral("Works on a template library file (Templates.tpl):\n"
                        "  list LIB                          the templates, one a line\n"
                        "  save LIB NAME [--face N=FILE]...  stores face pictures under NAME\n"
                        "                                    (--yes replaces a template of that name)\n"
                        "  extract LIB INDEX DIR [--force]   writes a template's pictures into DIR\n"
                        "                                    (--force replaces files already there)\n"
                        "  delete LIB NAME...                removes templates\n")},
        {QStringLiteral("flatten"),
         QStringLiteral("Puts layers on BACKGROUND and writes the flattened picture to OUT, as the\n"
                        "image window flattens a document. Each --layer FILE or --text TEXT adds a\n"
                        "layer in front; the options after it, up to the next layer, describe it\n"
                        "(--at, --box, --turn, --clip; for text --font, --pt, --style, --fill,\n"
                        "--stroke, --shadow, --rotate, --shape). --shape NAME bends the text along\n"
                        "one of the preset text shapes \"Arch upper\", \"Arch lower\" or \"Flag\" (any\n"
                        "case; quote names with a space). --frames paints the layers as on screen,\n"
                        "with their frames and the front layer selected.\n")},
        {QStringLiteral("paint"),
         QStringLiteral("Runs mouse steps on a document with the image window's drawing tools and\n"
                        "writes the flattened picture to OUT. --size gives a white document. Steps:\n"
                        "tool=N (12 Pointer .. 23 Zoom; 24 Text is refused) and press=X,Y, move=X,Y,\n"
                        "release=X,Y in canvas pixels, with ,left (the default), ,right, ,middle or,\n"
                        "for a move, ,none. --set KEY=VALUE: Slider1..Slider6 (any whole number),\n"
                        "PenTip, ShapeKind and Effect by name or number, Filled and CutAndDrag\n"
                        "true|false, Foreground and Background #RRGGBB. Prints each layer as order,\n"
                        "x, y, width, height and its clip points, tab-separated, then the colour\n"
                        "box's three colours. --repeat N runs it N times and prints median_ms=.\n")},
        {QStringLiteral("models"),
         QStringLiteral("Lists the nine cover models: id, caption and, for each face, its number,\n"
                        "caption, recommended picture size and where it goes on the model.\n")},
        {QStringLiteral("settings"),
         QStringLiteral("Lists the keys render --set takes, with their range and the model's default\n"
                        "(model 0 when --model is not given).\n")},
        {QStringLiteral("presets"),
         QStringLiteral("Lists the presets render --preset takes: name, width x height, how it is\n"
                        "drawn and what it is for. The shipped list is presets.json in the data\n"
                        "folder; presets.json in the per-user configuration folder (usually\n"
                        "~/.config/Vantrel/presets.json) adds presets or replaces those of the same\n"
                        "name, as {\"presets\": [{\"name\": \"shop\", \"width\": 1400, \"height\": 2100,\n"
                        "\"keepFreeVertically\": 0, \"flatFront\": false, \"transparent\": true,\n"
                        "\"description\": \"...\"}]}. flatFront writes the front face's picture, scaled\n"
                        "to fit on the background colour, instead of the 3D model.\n")},
    };
    const auto found = texts.find(name);
    return found == texts.end() ? QString() : found->second;
}
