// The texts of the choice panels and of the words that show a numbered
// answer, shared by the area form and the setup dialogue. A panel is a list
// of lines, each with its row counted from the panel's first line; each
// form puts the panel where its layout wants it.
#pragma once

#include <string_view>
#include <utility>

namespace tollivan {

using panel_line = std::pair<int, std::string_view>;

inline constexpr panel_line type_panel[] = {
    {0, "Your choices are:"},
    {2, "1 EchoMail"},
    {3, "2 Local"},
    {5, "Enter the number only"},
};

inline constexpr panel_line attribute_panel[] = {
    {0, "Your choices are:"},     {2, "1  Public Only"},
    {3, "2  Private Only"},       {4, "3  Read-Only"},
    {5, "4  Public and Private"}, {7, "Enter the number only"},
};

inline constexpr panel_line format_panel[] = {
    {0, "Your choices are: "},
    {2, "1  Squish"},
    {3, "2  *.MSG"},
    {5, "Enter the number only"},
};

inline constexpr panel_line options_panel[] = {
    {0, "Your choices are: "},
    {2, "1  Alias"},
    {3, "2  Anonymous"},
    {4, "3  High Bit Allowed"},
    {5, "4  MsgBarricade"},
    {6, "5  MsgOverride"},
    {7, "6  No RealName Kludge"},
    {8, "7  Origin"},
    {9, "8  Renum Days"},
    {10, "9  Use RealName"},
    {12, "Enter any combination of numbers"},
};

// Each panel's choices on one line, which a transcript writes before its
// question in place of the panel.
inline constexpr std::string_view type_choices = "1 EchoMail  2 Local";
inline constexpr std::string_view attribute_choices =
    "1 Public Only  2 Private Only  3 Read-Only  4 Public and Private";
inline constexpr std::string_view format_choices = "1 SQUISH  2 *.MSG";
inline constexpr std::string_view options_choices =
    "1 Alias  2 Anonymous  3 High Bit Allowed  4 MsgBarricade  5 MsgOverride  "
    "6 No RealName Kludge  7 Origin  8 Renum Days  9 Use RealName";

// The words for the attribute digits 1 to 4.
inline constexpr std::string_view attribute_words[] = {
    "Public Only", "Private Only", "Read-Only", "Public and Private"};

} // namespace tollivan
