// The game as a WebAssembly module for the page's script: the page's
// operations come in as imports ("quindor" module), the player's events go out
// as exports. Strings cross as a pointer into the module's memory and a length
// in bytes of UTF-8.
#include <unistd.h>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "ClockSeededRandom.h"
#include "WebGame.h"

#define QUINDOR_IMPORT(name) __attribute__((import_module("quindor"), import_name(#name)))
#define QUINDOR_EXPORT(name) extern "C" __attribute__((export_name(#name)))

extern "C" {
QUINDOR_IMPORT(set_text)
void quindor_set_text(const char* id, std::size_t idLength, const char* text,
                      std::size_t textLength);
QUINDOR_IMPORT(set_hidden)
void quindor_set_hidden(const char* id, std::size_t idLength, int hidden);
QUINDOR_IMPORT(focus) void quindor_focus(const char* id, std::size_t idLength);
QUINDOR_IMPORT(open_dialog) void quindor_open_dialog(const char* id, std::size_t idLength);
QUINDOR_IMPORT(announce) void quindor_announce(const char* news, std::size_t newsLength);
// The year of the present local date, as the browser knows it.
QUINDOR_IMPORT(current_year) std::int32_t quindor_current_year();
}

namespace {

using quindor::web::Page;

class ImportedPage final : public Page {
public:
    void SetText(std::string_view id, std::string_view text) override {
        quindor_set_text(id.data(), id.size(), text.data(), text.size());
    }
    void SetHidden(std::string_view id, bool hidden) override {
        quindor_set_hidden(id.data(), id.size(), hidden ? 1 : 0);
    }
    void Focus(std::string_view id) override { quindor_focus(id.data(), id.size()); }
    void OpenDialog(std::string_view id) override { quindor_open_dialog(id.data(), id.size()); }
    void Announce(std::string_view news) override { quindor_announce(news.data(), news.size()); }
};

class BrowserCalendar final : public quindor::CalendarClock {
public:
    std::int32_t CurrentCalendarYear() override { return quindor_current_year(); }
};

// The browser's monotonic clock (WASI clock_time_get) in nanoseconds.
std::uint64_t Ticks() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The generator starts from the browser's cryptographic randomness (WASI
// random_get), so two pages opened in the same millisecond still differ; each
// reseed then folds in the clock as on the desktop.
std::uint64_t Entropy() {
    std::uint64_t seed = Ticks();
    std::uint64_t random = 0;
    if (getentropy(&random, sizeof random) == 0) {
        seed ^= random;
    }
    return seed;
}

struct Game {
    ImportedPage page;
    BrowserCalendar calendar;
    quindor::ClockSeededRandom random{Ticks, Entropy()};
    quindor::web::WebGame game{page, random, calendar};
};

// One game per instance of the module: a new game on the page is a new instance.
std::optional<Game> theGame;

}  // namespace

QUINDOR_EXPORT(start) void quindor_start() {
    if (!theGame) {
        theGame.emplace();
        theGame->game.Start();
    }
}

QUINDOR_EXPORT(set) void quindor_set(std::int32_t position) {
    if (theGame) {
        theGame->game.Set(position);
    }
}

QUINDOR_EXPORT(play) void quindor_play() {
    if (theGame) {
        theGame->game.Play();
    }
}

QUINDOR_EXPORT(win_answered) void quindor_win_answered(std::int32_t playAgain) {
    if (theGame) {
        theGame->game.WinAnswered(playAgain != 0);
    }
}

QUINDOR_EXPORT(fatal_closed) void quindor_fatal_closed() {
    if (theGame) {
        theGame->game.FatalClosed();
    }
}
