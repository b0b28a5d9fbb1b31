// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// Writes the window's layout table as JSON, for the scripts that drive the
// real window and take its picture: they aim at controls by these rows.
//
// Usage: quillmark_layout_json OUTPUT.json

#include "ui/formlayout.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace {

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c; // UTF-8 passes through: JSON text is UTF-8
        }
    }
    return out + '"';
}

// accessibleName is what the accessibility bridge calls the control.
std::string row(const quillmark::layout::Control &control)
{
    using quillmark::layout::Sizing;
    return "{\"name\": " + quoted(control.name) + ", \"caption\": " + quoted(control.caption) + ", \"accessibleName\": "
        + quoted(quillmark::layout::spokenName(control)) + ", \"x\": " + std::to_string(control.x)
        + ", \"y\": " + std::to_string(control.y) + ", \"width\": " + std::to_string(control.width)
        + ", \"height\": " + std::to_string(control.height) + ", \"tabIndex\": " + std::to_string(control.tabIndex)
        + ", \"sizing\": " + quoted(control.sizing == Sizing::Fixed ? "fixed" : "toCaption") + ", \"presetLength\": "
        + std::to_string(control.presetLength) + ", \"labelledBy\": " + quoted(control.labelledBy) + "}";
}

} // namespace

int main(int argc, char **argv)
{
    namespace layout = quillmark::layout;
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillmark_layout_json OUTPUT.json\n");
        return 2;
    }
    std::string json = "{\n  \"designCell\": [" + std::to_string(layout::designCellWidth) + ", "
        + std::to_string(layout::designCellHeight) + "],\n  \"client\": [" + std::to_string(layout::clientWidth) + ", "
        + std::to_string(layout::clientHeight) + "],\n  \"window\": {\"name\": " + quoted(layout::windowName)
        + ", \"title\": " + quoted(layout::windowTitle) + "},\n  \"controls\": [\n";
    for (std::size_t i = 0; i < layout::controls.size(); ++i)
        json += "    " + row(layout::controls[i]) + (i + 1 < layout::controls.size() ? ",\n" : "\n");
    json += "  ]\n}\n";

    std::ofstream out(argv[1], std::ios::binary);
    out << json;
    if (!out.flush()) {
        std::fprintf(stderr, "quillmark_layout_json: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
