// rescomp: turns the sources in resources/ into the program's resources by number.
//
//   rescomp <resources dir> <output dir>
//   rescomp --icons <svg> <output dir> <size>...
//   rescomp --glyphs <regular font> <bold font> <output dir>
//   rescomp --help
//
// Reads bitmaps.txt and waves.txt, renders and synthesises every resource, and writes
// resources_data.cpp, manifest.tsv, contact-sheet.png, cards-sheet.png and table-preview.png
// into the output dir. With --icons it renders one SVG at each size into <size>x<size>.png
// instead (with alpha), for the desktop's menus. With --glyphs it renders the program's text
// glyphs from the two font files into glyphs_data.cpp, so that the program needs no font at run
// time.
// The same sources always give the same bytes.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "cards.h"
#include "common/command_line.h"
#include "emit.h"
#include "glyphs.h"
#include "lists.h"
#include "preview.h"
#include "render.h"
#include "synth.h"

namespace {

using namespace rescomp;

// Runs one of three jobs chosen by the command line: icons from one SVG, glyph data from two
// fonts, or the full resource build. The full build reads both lists, then makes the bitmaps in
// list order, keeping each stored picture in a map where later entries find their base and the
// preview sheets find their pieces. Waves follow, then everything is sorted by number and written
// out. Failing steps end the run through Fail, with a message on stderr and exit status 1; files
// written before that stay.
int Fail(const std::string& message) {
    std::fprintf(stderr, "rescomp: %s\n", message.c_str());
    return 1;
}

std::string SizeText(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

// Frames are converted to double before the division, so 11025 frames at 22050 Hz read as 0.500 s
// rather than 0.
std::string WaveText(const Wave& w) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d-bit %d Hz %s, %d frames (%.3f s)", w.bits, w.rate,
                  w.channels == 2 ? "stereo" : "mono", w.Frames(), double(w.Frames()) / w.rate);
    return buf;
}

// Sizes are handled one at a time, so the icons ahead of a bad size in the arguments are already
// written when it is refused.
int MakeIcons(const std::vector<std::string>& args) {
    if (args.size() < 3) return Fail("usage: rescomp --icons <svg> <output dir> <size>...");
    const std::string svg = args[0], outDir = args[1];
    for (size_t i = 2; i < args.size(); ++i) {
        const char* text = args[i].c_str();
        char* end = nullptr;
        const long size = std::strtol(text, &end, 10);
        // The first test catches text without digits, the second a tail as in "48px". A number too
        // large for long comes back as the type's limit and fails the range test.
        if (end == text || *end != '\0' || size < 1 || size > 1024)
            return Fail("not an icon size: '" + args[i] + "'");
        std::string png, error;
        const std::string name = SizeText(int(size), int(size)) + ".png";
        if (!RenderIconPng(svg, int(size), &png, &error) ||
            !WriteIfChanged(outDir + "/" + name, png, &error))
            return Fail(error);
    }
    return 0;
}

// The || stops at the first failure, so the output is not touched unless both fonts rendered.
int MakeGlyphs(const std::vector<std::string>& args) {
    if (args.size() != 3) {
        return Fail("usage: rescomp --glyphs <regular font> <bold font> <output dir>");
    }
    std::string source, error;
    GlyphReport report;
    if (!RenderGlyphs(args[0], args[1], &source, &report, &error) ||
        !WriteIfChanged(args[2] + "/glyphs_data.cpp", source, &error))
        return Fail(error);
    std::printf("rescomp: %d characters in 2 faces at %d sizes, %zu bytes, %d kerning pairs\n",
                report.chars, report.sizes, report.dataBytes, report.kernPairs);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool icons = false, glyphs = false;
    quendal::CommandLine line;
    line.program = "rescomp";
    line.synopsis =
        "<resources dir> <output dir> | --icons <svg> <output dir> <size>... |\n"
        "       --glyphs <regular font> <bold font> <output dir>";
    // Operands are not limited here because --icons takes any number of sizes; each mode checks
    // its own count.
    line.maxOperands = SIZE_MAX;
    line.options = {
        {"icons", 0, "", "render one SVG at each size into <size>x<size>.png",
         quendal::SetFlag(icons)},
        {"glyphs", 0, "", "render the two fonts' glyphs into glyphs_data.cpp",
         quendal::SetFlag(glyphs)},
    };
    const quendal::CommandLineResult parsed = quendal::ParseCommandLine(line, argc, argv);
    // A code of 0 or more ends the program with that status; a negative one means carry on.
    if (const int code = quendal::FinishCommandLine(line, parsed); code >= 0) return code;
    if (icons && glyphs) return Fail("--icons or --glyphs, not both");
    if (icons) return MakeIcons(parsed.operands);
    if (glyphs) return MakeGlyphs(parsed.operands);
    if (parsed.operands.size() != 2) return Fail("usage: rescomp <resources dir> <output dir>");
    const std::string srcDir = parsed.operands[0], outDir = parsed.operands[1];
    // Our own font configuration, so that text renders the same wherever we build.
    char* absolute = realpath((srcDir + "/fonts.conf").c_str(), nullptr);
    // realpath gives null when the file does not exist, so a missing configuration stops the build
    // instead of letting the machine's own fonts setup decide the look of the text.
    if (!absolute) return Fail(srcDir + "/fonts.conf: cannot be read");
    // Must come before anything draws text, since Fontconfig reads the variable when it first
    // loads its configuration. setenv copies the string, so the buffer from realpath can be freed
    // at once.
    setenv("FONTCONFIG_FILE", absolute, 1);
    std::free(absolute);

    std::string error;
    std::vector<BitmapLine> bitmapLines;
    std::vector<WaveLine> waveLines;
    if (!ReadBitmapList(srcDir + "/bitmaps.txt", &bitmapLines, &error)) return Fail(error);
    if (!ReadWaveList(srcDir + "/waves.txt", &waveLines, &error)) return Fail(error);

    // RenderSource looks up the base's line here to learn its key colour, which the stored picture
    // does not carry.
    std::map<int, BitmapLine> lineById;
    std::map<int, Image> images;  // stored form, by number
    std::vector<Resource> resources;
    for (const BitmapLine& item : bitmapLines) {
        const std::string where = "bitmaps.txt:" + std::to_string(item.line) + ": ";
        lineById[item.id] = item;
        Image stored;
        if (item.source.rfind("@cards:", 0) == 0) {
            // "@cards:124" leaves "124". That number must equal the entry's own, so a sheet cannot
            // be stored under a different number.
            const std::string sheet = item.source.substr(7);
            int w = 0, h = 0;
            cards::SheetSize(item.id, &w, &h);
            if (sheet != std::to_string(item.id) || !cards::IsCardSheet(item.id))
                return Fail(where + "no card sheet " + sheet + " for resource " +
                            std::to_string(item.id));
            if (w != item.width || h != item.height)
                return Fail(where + "card sheet " + sheet + " is " + SizeText(w, h));
            stored = cards::DrawSheet(item.id);
        } else {
            Image rendered;
            if (!RenderSource(srcDir, item, images, lineById, &rendered, &error))
                return Fail(where + error);
            // The flattened picture is also what later entries see as their base: its transparent
            // pixels have become the key colour by then.
            stored = Flatten(rendered, item);
        }
        Resource r;
        r.id = item.id;
        // 3 marks a picture that keeps its alpha, 1 an opaque one; waves get 2 below.
        r.kind = item.icon ? 3 : 1;
        r.width = stored.width;
        r.height = stored.height;
        r.data = PackPixels(stored, item.icon);
        r.size = SizeText(stored.width, stored.height);
        r.source = item.source;
        if (item.hasKey) {
            char key[16];
            std::snprintf(key, sizeof key, " key=%02X%02X%02X", item.key.r, item.key.g, item.key.b);
            r.source += key;
        }
        if (item.hasBase)
            r.source += " base=" + std::to_string(item.baseId) + "@" + std::to_string(item.baseX) +
                        "," + std::to_string(item.baseY);
        resources.push_back(std::move(r));
        // The move comes last because the packing and the size text above still read the picture.
        images[item.id] = std::move(stored);
    }

    for (const WaveLine& item : waveLines) {
        // Bitmaps and waves share one range of numbers. Each list refuses its own duplicates; this
        // catches those between the two.
        if (images.count(item.id))
            return Fail("waves.txt:" + std::to_string(item.line) + ": number " +
                        std::to_string(item.id) + " is already a bitmap");
        Wave wave;
        if (!Synthesize(item, &wave, &error))
            return Fail("waves.txt:" + std::to_string(item.line) + ": " + error);
        Resource r;
        r.id = item.id;
        r.kind = 2;
        r.data = EncodeWav(wave);
        r.size = WaveText(wave);
        r.source = "recipe";
        resources.push_back(std::move(r));
    }

    // Numbers are unique by now, so the order is fully determined and the output does not depend
    // on how the lists are arranged.
    std::sort(resources.begin(), resources.end(),
              [](const Resource& a, const Resource& b) { return a.id < b.id; });

    if (!WriteSource(outDir + "/resources_data.cpp", resources, &error)) return Fail(error);
    if (!WriteManifest(outDir + "/manifest.tsv", resources, &error)) return Fail(error);

    std::vector<Labelled> labelled;
    // Holds pointers into the map, so images must not lose entries until the contact sheet is
    // drawn. The map yields them in ascending order.
    for (const auto& [id, img] : images) labelled.push_back({id, &img});
    if (!WritePng(outDir + "/contact-sheet.png", ContactSheet(labelled), &error))
        return Fail(error);

    // The card sheets are the even numbers 124 to 138, eight in all. ComposeDeck comes right after
    // and gets the map only when they are all there; the resource files and the contact sheet are
    // already written at this point.
    for (int id = 124; id <= 138; id += 2)
        if (!images.count(id))
            return Fail("bitmaps.txt must list every card sheet (missing " + std::to_string(id) +
                        ")");
    if (!WritePng(outDir + "/cards-sheet.png", Enlarge(cards::ComposeDeck(images), 2), &error))
        return Fail(error);
    if (!WritePng(outDir + "/table-preview.png", Enlarge(TablePreview(images), 2), &error))
        return Fail(error);
    return 0;
}
