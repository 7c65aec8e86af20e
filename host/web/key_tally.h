// host/web/key_tally.h: what a tester reads beside the picture: the bytes of each key event in
// the key log's form, newest last, and how many keys are held now and the most held at
// once. The count is read off the bytes themselves, as the keyboard sent them, so it does
// not depend on which frontend turned which event into them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

class KeyTally {
public:
    explicit KeyTally(std::size_t keptLines) : keptLines_(keptLines) {}

    // The bytes of one key event, as handed to the emulated keyboard.
    void Take(const std::vector<uint8_t>& bytes);

    const std::deque<std::string>& Lines() const { return lines_; }  // the newest last
    std::size_t HeldNow() const { return held_.size(); }
    std::size_t MostHeld() const { return mostHeld_; }

private:
    std::size_t keptLines_;
    std::deque<std::string> lines_;
    std::set<uint16_t> held_;  // make codes, plus 100h behind E0
    std::size_t mostHeld_ = 0;
};
