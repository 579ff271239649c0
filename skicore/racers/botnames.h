#pragma once
#include <cstddef>
#include <istream>
#include <string>
#include <vector>

// The computer racers' names: one a line; empty lines and lines beginning
// with '#' are skipped, spaces belong to the name, and a CR before the line
// end is dropped so that files written on Windows read the same.
constexpr const char* kBotNameFile = "namelist.txt";

// A line of more than kMaxBotNameLine characters is cut there; its rest is
// skipped rather than read as further names.
constexpr std::size_t kMaxBotNameLine = 199;

// A real list is a few kilobytes. Past either bound the rest of the file is
// ignored, with one line on the error stream.
constexpr std::size_t kMaxBotNameFileBytes = 1 << 20;
constexpr std::size_t kMaxBotNames = 10000;

std::vector<std::string> parseBotNames(std::istream& in);

// The name file as read once for all the bots a race adds.
struct BotNameList {
  bool isFileRead = false;  // false when the file cannot be opened
  std::vector<std::string> names;
};
BotNameList readBotNameList(const std::string& path);
