// The area form: one new message area, field by field, on one screen. The
// form knows the records and the console; what depends on the files the
// run extends reaches it through the checks the run gives it.
#pragma once

#include "model/model.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tollivan {

// What the files the run extends have to say about the answers.
struct form_checks {
  // Why a path (typed or the default) cannot be taken for the area being
  // defined (its tag as answered is in `base`); nothing when it can.
  std::function<std::optional<std::string>(std::string_view path)> path;
  // Writes the notes shown right before the confirmation, about the area
  // as the records now hold it.
  std::function<void()> notes;
};

// The area form; returns when the sysop has confirmed the area, which
// `base`, `tempp` and `z1` then hold.
void get_info(const form_checks &checks);

// What the form shows for an echo list in place of the answers the list
// gives: the Echo Tag row ("12 echoes from FILE") and the Description row
// ("from FILE").
struct listed_form {
  std::string tags;
  std::string description;
  // The tags of the areas the answers define, which the key L at the
  // confirmation shows page by page on a screen.
  std::function<std::vector<std::string>()> areas{};
};
// The area form for the echoes of a list: Type of Base is EchoMail, and the
// tag, base name and description come from the list. The answers are left
// in `base` and `tempp` for every echo alike; returns once confirmed.
void get_list_info(const listed_form &list, const form_checks &checks);

// The form's default hint at (x1, y1), shown and cleared; the cursor stays
// where it is.
void show_default_hint();
void clear_default_hint();

} // namespace tollivan
