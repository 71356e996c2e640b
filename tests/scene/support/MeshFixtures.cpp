#include "MeshFixtures.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTextStream>

namespace {

QString number(float value)
{
    return QString::number(static_cast<double>(value), 'f', 6);
}

QString numbers(const Vec3 &v)
{
    return number(v.x) + QLatin1Char(';') + number(v.y) + QLatin1Char(';') + number(v.z) + QLatin1Char(';');
}

// One entry per corner, four corners per side, six sides; `entry(side, corner)` gives
// a corner's numbers. The list ends with ";;", its entries are separated by ",".
template <typename Entry>
void writeCornerList(QTextStream &out, Entry entry)
{
    for (int s = 0; s < 6; ++s)
        for (int k = 0; k < 4; ++k)
            out << "  " << entry(s, k) << ((s == 5 && k == 3) ? ";\n" : ",\n");
}

// The twelve triangles, two per side, as both the positions and the normals index them.
void writeTriangles(QTextStream &out)
{
    out << "  12;\n";
    for (int s = 0; s < 6; ++s) {
        const int b = s * 4;
        out << "  3;" << b << "," << b + 1 << "," << b + 2 << ";,\n";
        out << "  3;" << b << "," << b + 2 << "," << b + 3 << ";" << (s == 5 ? ";\n" : ",\n");
    }
}

} // namespace

bool writeBoxX(const QString &path, const BoxFixture &box)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    const Vec3 lo = box.low, hi = box.high;
    struct Side {
        Vec3 normal;
        Vec3 corners[4]; // clockwise seen from outside, starting top-left
    };
    const Side sides[6] = {
        {{-1, 0, 0}, {{lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}}},
        {{1, 0, 0}, {{hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}}},
        {{0, -1, 0}, {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}}},
        {{0, 1, 0}, {{lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}}},
        {{0, 0, -1}, {{lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}}},
        {{0, 0, 1}, {{hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}}},
    };
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

    out << "xof 0303txt 0032\n\nMesh fixture {\n 24;\n";
    writeCornerList(out, [&](int s, int k) { return numbers(sides[s].corners[k]); });
    writeTriangles(out);
    out << " MeshMaterialList {\n  " << box.materials.size() << ";\n  12;\n";
    for (int t = 0; t < 12; ++t)
        out << "  " << box.partOfSide[static_cast<std::size_t>(t / 2)] << (t == 11 ? ";\n" : ",\n");
    for (const Colour4 &c : box.materials) {
        out << "  Material {\n   " << number(c.r) << ";" << number(c.g) << ";" << number(c.b) << ";" << number(c.a)
            << ";;\n   5.000000;\n   0.100000;0.100000;0.100000;;\n   0.000000;0.000000;0.000000;;\n  }\n";
    }
    out << " }\n MeshNormals {\n  24;\n";
    writeCornerList(out, [&](int s, int) { return numbers(sides[s].normal); });
    writeTriangles(out);
    out << " }\n MeshTextureCoords {\n  24;\n";
    writeCornerList(out, [&](int, int k) { return number(uv[k][0]) + QLatin1Char(';') + number(uv[k][1]) + QLatin1Char(';'); });
    out << " }\n}\n";
    out.flush();
    return file.error() == QFile::NoError;
}

bool writeFixtureDataFolder(const QString &folder)
{
    auto materials = [](int count, float alpha) {
        std::vector<Colour4> list;
        for (int i = 0; i < count; ++i)
            list.push_back({1, 1, 1, alpha});
        return list;
    };
    auto file = [&](const char *name) { return folder + QLatin1Char('/') + QLatin1String(name); };
    bool ok = true;
    // A box 100 units each way: narrow sides 0 and 4, top and bottom 1 and 3, front and
    // back 2 and 5.
    ok &= writeBoxX(file("Box.x"), {{-50, -50, -50}, {50, 50, 50}, {0, 4, 3, 1, 2, 5}, materials(6, 1)});
    // Covers: spine 0 on the left, front 1, back 3, page edges 2 elsewhere.
    const BoxFixture cover{{-50, -50, -50}, {50, 50, 50}, {0, 2, 2, 2, 1, 3}, materials(4, 1)};
    ok &= writeBoxX(file("bookcover-1.x"), cover);
    ok &= writeBoxX(file("bookcover-2.x"), cover);
    ok &= writeBoxX(file("specialreport.x"), {{-2, -1, -2}, {2, 1, 2}, {0, 0, 0, 0, 0, 0}, materials(1, 1)});
    ok &= writeBoxX(file("CDbase.x"), {{-71, -5, -62}, {71, 5, 62}, {1, 2, 0, 4, 3, 0},
                                       {{1, 1, 1, 0.3f}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0.1f, 0.1f, 0.1f, 1}, {1, 1, 1, 1}}});
    ok &= writeBoxX(file("CDCap.x"), {{-71, -1, -62}, {71, 1, 62}, {0, 0, 1, 1, 0, 0}, {{1, 1, 1, 0.3f}, {1, 1, 1, 1}}});
    ok &= writeBoxX(file("CD.x"), {{-80, -0.5f, -80}, {80, 0.5f, 80}, {0, 0, 0, 0, 0, 0}, materials(1, 1)});
    ok &= writeBoxX(file("Box-Books_in_a_box.x"), {{-50, -50, -50}, {50, 50, 50}, {2, 3, 4, 1, 0, 5}, materials(6, 1)});
    ok &= writeBoxX(file("Book-Books_in_a_box.x"), {{-45, -45, -12}, {45, 45, 12}, {3, 2, 2, 2, 0, 1}, materials(4, 1)});
    QImage pages(16, 16, QImage::Format_RGB32);
    pages.fill(QColor(240, 235, 220));
    ok &= pages.save(file("Pages.bmp"), "BMP");
    QImage disc(16, 16, QImage::Format_RGB32);
    disc.fill(QColor(180, 180, 220));
    ok &= disc.save(file("CDCover.bmp"), "BMP");
    return ok;
}
