// How fidoconfig reads the words of a line, as the reader and the remover of
// a Husky configuration both need it: where its comment begins, and which
// words of an area line are its links.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

// The line without its comment by the character `comment`: all of it when
// its first non-blank is that character, else the rest from one that has
// a blank or tab before it and a blank, a tab or the line's end after it.
std::string_view without_comment(std::string_view line, char comment);

// The links among the options and links w[from...] of an area line or
// EchoAreaDefaults, each as zone:net/node.point: a description (-d), an
// address (-a) and a group (-g) are values, any other address is a link.
// `passthrough` gets whether the word Passthrough stands among them.
std::vector<std::string> links_in(const std::vector<std::string_view> &w,
                                  std::size_t from, bool &passthrough);

} // namespace tollivan
