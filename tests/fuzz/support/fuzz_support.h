#pragma once

// What the fuzz targets share: the input as the text an outside source would
// give, the Qt application some parsers need, and a check that stops the run
// (like a crash, so both libFuzzer and the replay driver report it) when a
// parser breaks a promise of its own.

#include <QString>
#include <cstddef>
#include <cstdint>

namespace tijorix::fuzz {

// The bytes read as UTF-8, as text arrives from a microphone transcript, a
// reply or a notice (broken sequences become U+FFFD).
QString text(const uint8_t* data, size_t size);

// A QCoreApplication for targets whose code posts events or uses timers;
// made once, kept for the whole run.
void ensureApp();

// Stops the run with `what` when `ok` is false.
void check(bool ok, const char* what, const QString& input = {});

// The data folder of a run, removed when the program ends.
QString scratchDir();

}  // namespace tijorix::fuzz
