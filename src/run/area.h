// Area definition: the form that collects one area and the writers that
// append it to the area control file and announce it to the tosser.
#pragma once

#include "model/model.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tollivan {

// One area as its writers see it: the values in force (the path closed,
// the tag and the base name in upper case), the details of its extra
// options with the number of override entries they hold, and the address
// entry the area uses (null when there is none).
struct area_def {
  const newarea &values;
  const temp &details;
  int overrides;
  const fidonet *entry;
};

// The area the form has just confirmed: `base`, `tempp`, `z1` and its entry.
area_def current_area();

// The area form; returns when the sysop has confirmed the area.
void get_info(int arg);
// The form's default hint at (x1, y1), shown and cleared; the cursor stays
// where it is.
void dd();
void cd();
// What the form shows for an echo list in place of the answers the list
// gives: the Echo Tag row ("12 echoes from FILE") and the Description row
// ("from FILE"); `notes` writes the notes before the confirmation.
struct listed_form {
  std::string tags;
  std::string description;
  std::function<void()> notes;
};
// The area form for the echoes of a list: Type of Base is EchoMail, and the
// tag, base name and description come from the list. The answers are left
// in `base` and `tempp` for every echo alike; returns once confirmed.
void get_list_info(const listed_form &list);
// Reads what the file already holds, once a run: the line end it uses, for
// an area control file whether it holds Area or MsgArea blocks, and the
// areas it defines. Each file the run extends is read so before the first
// area is confirmed; what the run appends to it is remembered. A Husky
// configuration is read with the files it includes. Every pass it checks
// first that the file can be extended: gives "Can't read FILE" or "Can't
// write FILE" and the reason, each line ended, when it cannot (a file that
// does not exist is new, unless its folder cannot take it; for a Husky
// configuration, the file its area lines go to, or the text of
// husky.failure), else an empty text.
std::string know_file(const std::string &name, file_kind kind);
// The files, in upper case and joined by " and ", that define the area's
// echo tag already, or were extended with it earlier in the run; empty when
// there are none.
std::string defined_in(const newarea &v);
// The area control files that hold an Area or MsgArea block of the name the
// area's own block gets (a top-level one: areas inside a message division
// are named DIVISION.AREA), or were given one earlier in the run; `name` is
// that block name, both empty when there are none.
struct name_use {
  std::string name;
  std::string files;
};
name_use name_used_in(const newarea &v);

// The bytes each file receives for an area, each line break a line feed:
// the area control block in Maximus 2 form, the same in Maximus 3 form under
// the block name `name`, the EchoArea line of SQUISH.CFG and the line of
// AREAS.BBS.
std::string area_block(const area_def &a);
std::string msgarea_block(const area_def &a, std::string_view name);
std::string echoarea_line(const area_def &a);
std::string areas_line(const area_def &a);

// Appends the area's block to the area control file `fname`, in the
// file's own line end and dialect.
void write_msg(const std::string &fname, int arg);
// Appends the area's EchoArea line to the tosser configuration file, in the
// file's own line end.
void write_area(const std::string &fname2);
// Appends the area's line to the area list file, in the file's own line end.
void write_sqsh(const std::string &fname3);
// The Husky configuration the run extends, as it knows it; null when the
// run extends none.
const known_file *husky_config();
// Appends the area's EchoArea or LocalArea line to the Husky configuration
// `config`, in the file that holds its last area line, in that file's own
// line end; writes nothing where no correct line can be written.
void write_husky(const std::string &config);
// The same for many areas: every line that can be written, in one append.
void write_huskies(const std::string &config, std::span<const area_def> areas);

// The same for many areas at once: every block, or every line, goes to the
// file in one append ("Writing 12 areas to FILE..."), so that the file gets
// all of them or none, and gets the bytes it would get for each area alone.
void write_msgs(const std::string &fname, std::span<const area_def> areas);
void write_areas(const std::string &fname2, std::span<const area_def> areas);
void write_sqshs(const std::string &fname3, std::span<const area_def> areas);

} // namespace tollivan
