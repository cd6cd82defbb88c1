// quendal-table-shots DIR: plays a headless game at the table with the real art and writes the
// moments worth looking at as PNG files, each also three times larger: a hand's start, the
// flop, the human facing a bet, the bet picker open, a showdown's winners, and a seat that
// has dropped out.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/png_writer.h"
#include "tests/ui/table_driver.h"

namespace {

namespace FlowState = quendal::FlowState;
using quendal::TableScreen;
using quendal::platform::Image;
using quendal::testsupport::TableDriver;

Image Magnified(const Image& image, int factor) {
    Image out(image.Width() * factor, image.Height() * factor);
    for (int y = 0; y < out.Height(); ++y) {
        for (int x = 0; x < out.Width(); ++x) {
            out.SetPixel(x, y, image.GetPixel(x / factor, y / factor));
        }
    }
    return out;
}

bool Shot(const TableDriver& d, const std::filesystem::path& dir, const std::string& name) {
    const bool ok =
        quendal::platform::WritePng(d.Screen(), (dir / (name + ".png")).string()) &&
        quendal::platform::WritePng(Magnified(d.Screen(), 3), (dir / (name + "-3x.png")).string());
    std::printf("%s %s\n", ok ? "wrote" : "could not write", name.c_str());
    return ok;
}

// The human calls whatever it costs (all in when a call would take everything) and deals.
void Act(TableDriver& d) {
    auto& row = d.screen->ActionButtons();
    if (d.Game().Flow().state == FlowState::AwaitDeal) {
        d.Key(193);
    } else if (row.IsButtonActive(TableScreen::kCall)) {
        d.Key(194);
    } else if (row.IsButtonActive(TableScreen::kAllIn)) {
        d.Key(196);
    } else {
        d.Key(193);
    }
}

// One step of the flow at its own period.
void Step(TableDriver& d) {
    d.Wait(d.screen->StepPeriod() > 0 ? d.screen->StepPeriod() : 1);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : "build/shots-table";
    std::filesystem::create_directories(dir);
    TableDriver d(7);
    d.Game().SavedFields().gameSpeed = 3;
    d.Game().SavedFields().soundOn = 1;
    d.NewGame(0);
    bool ok = true;

    // The hand's start: the dealer marker placed and the blinds announced.
    Step(d);
    ok &= Shot(d, dir, "1-hand-start");

    // Facing a bet before the flop, with the cards dealt.
    d.RunToHuman();
    ok &= Shot(d, dir, "3-facing-a-bet");
    if (d.screen->ActionButtons().IsButtonActive(TableScreen::kRaise)) {
        d.TapButton(TableScreen::kRaise);
        d.Wait(100);
        if (d.screen->Child()) {
            ok &= Shot(d, dir, "4-picker-open");
            d.Key(38);  // to OK and Cancel
            d.Key(39);  // Cancel
            d.Key(13);
        } else {
            std::printf("no picker (its panel could not be created)\n");
        }
    }
    Act(d);

    // The flop.
    for (int i = 0; i < 200 && d.Game().GetTable().Street() < 1; ++i) {
        if (d.Offered()) {
            Act(d);
        } else {
            Step(d);
        }
    }
    ok &= Shot(d, dir, "2-flop");

    // A showdown's end: the winners in green, the pot caption telling the winnings.
    bool showdown = false, dropped = false;
    for (int i = 0; i < 20000 && !(showdown && dropped); ++i) {
        if (d.screen->Child()) {
            d.Wait(100);
            d.Key(13);
            continue;
        }
        if (!showdown && d.Game().Flow().state == FlowState::AwaitDeal &&
            !d.Game().GetTable().AllButOneFolded()) {
            ok &= Shot(d, dir, "5-showdown");
            showdown = true;
        }
        if (!dropped && d.Game().Flow().state == FlowState::DealHoleCards &&
            d.Game().Flow().counter == 0) {
            int out = 0;
            for (const auto& s : d.Game().GetTable().Seats()) out += s.out ? 1 : 0;
            if (out > 0) {
                ok &= Shot(d, dir, "6-seat-dropped-out");
                dropped = true;
            }
        }
        if (d.Offered()) {
            Act(d);
        } else if (d.screen->StepPeriod() > 0) {
            Step(d);
        } else {
            d.NewGame(0);
        }
    }
    return ok && showdown && dropped ? 0 : 1;
}
