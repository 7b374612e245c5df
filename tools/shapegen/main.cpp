// quorvane-shapegen OUTPUT
// Cuts the drawn mouse's main buttons and palm out of its outline with path
// operations and writes them as C++ arrays of path elements, which the
// window reads back instead of cutting them again at every start.
#include "MouseOutline.h"

#include <cstdio>
#include <string>

namespace {

std::string Array(const char* name, const QPainterPath& path) {
    std::string out = "constexpr PathElement " + std::string(name) + "[] = {\n";
    char line[160];
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // Hexadecimal floating point: the very same doubles come back.
        std::snprintf(line, sizeof line, "    {%d, %a, %a},\n", static_cast<int>(e.type), e.x, e.y);
        out += line;
    }
    out += "};\nconstexpr Qt::FillRule " + std::string(name) + "Rule = " +
           (path.fillRule() == Qt::WindingFill ? "Qt::WindingFill" : "Qt::OddEvenFill") + ";\n";
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvane-shapegen OUTPUT\n");
        return 2;
    }
    const qv::gui::MouseShapeCuts cuts = qv::gui::CutMouseShape();
    const std::string text = "// Written by quorvane-shapegen at build time.\n" +
                             Array("kLeftButton", cuts.leftButton) +
                             Array("kRightButton", cuts.rightButton) + Array("kPalm", cuts.palm);
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
