#pragma once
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

std::vector<std::string> parseBotNames(std::istream& in);

// False when the file cannot be opened.
bool readBotNames(const std::string& path, std::vector<std::string>& names);
