#include "stratavis/first_pass.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "general/general.h"
#include "platform/field.h"
#include "platform/status.h"
#include "platform/text.h"
#include "stratavis/card_line.h"
#include "stratavis/card_types.h"

namespace stratavis {

namespace {

// Writes a line as read up to its last non-blank character, nothing when it
// is blank.
void copy_as_read(plat::OutputFile& deck, std::string_view line) {
  const int32_t n = itvsal(std::span<const char>(line.data(), line.size()));
  if (n > 0) deck.write_line(line.substr(0, static_cast<std::size_t>(n)));
}

// Whether the line's first character other than blank and tab, in
// capitals, is "E" or one of `initials`.
inline bool may_name_card(std::string_view line, std::string_view initials) {
  for (const char c : line) {
    if (c == ' ' || c == '\t') continue;
    const char up = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    return up == 'E' || initials.find(up) != std::string_view::npos;
  }
  return false;
}

}  // namespace

CardKind read_bulk_line(plat::InputFile& input, CardLine& card,
                        std::string_view initials, std::string_view& as_read,
                        int32_t& status) {
  status = input.read_view(card, as_read);
  if (status != plat::kOk || !may_name_card(as_read, initials)) {
    return CardKind::kOther;
  }
  if (as_read.data() != card.data()) {  // not gathered into `card` already
    std::memcpy(card.data(), as_read.data(), as_read.size());
    std::memset(card.data() + as_read.size(), ' ',
                card.size() - as_read.size());
  }
  stvscl(card);
  as_read = plat::as_view(svoldcv);  // `card` itself is normalised now
  return card_kind(card);
}

int read_card_int(std::span<char> card, int32_t n, int32_t& value) {
  plat::Text<10> field = ctvsgf(card, n);
  return plat::read_int(std::string_view(field.data(), 8), value);
}

bool read_element_card(std::span<char> card, int32_t& jel, int32_t& jpid) {
  return read_card_int(card, 2, jel) == plat::kOk &&
         read_card_int(card, 3, jpid) == plat::kOk;
}

bool skip_head(plat::InputFile& input, std::span<char> card, int32_t& status) {
  for (;;) {
    status = input.read_line(card);
    if (status != plat::kOk) return false;
    stvscl(card);
    if (is_begin_line(card)) return true;
  }
}

ElementSearch::ElementSearch(std::span<const int32_t> idelem, int32_t numel)
    : idelem_(idelem), numel_(numel) {
  usable_ = numel >= 1 && idelem.size() / 4 >= static_cast<std::size_t>(numel);
  if (!usable_) return;
  const auto count = static_cast<std::size_t>((numel - 1) / kSpacing + 1);
  // Without the memory the search still works, only more slowly.
  samples_.reset(new (std::nothrow) int32_t[count]);
  if (!samples_) return;
  sample_count_ = count;
  for (std::size_t j = 0; j < count; ++j) {
    samples_[j] = key(static_cast<int32_t>(j) * kSpacing + 1);
  }
}

int32_t ElementSearch::find(int32_t jel) {
  if (!usable_) return 0;  // qv0431 finds nothing in such a table either
  // The table being in order, the lowest record with jel, if there is one,
  // is the first record whose key is not below jel. Elements mostly come in
  // the order of their identifiers: that record is then one of the few
  // after the finger, a record whose key is below jel.
  if (finger_ >= 1 && key(finger_) < jel) {
    // Gallop: records finger_ + 1, + 2, + 4, ... up to kReach.
    int32_t lo = finger_;  // key(lo) < jel
    int32_t hi = lo;
    for (int32_t step = 1; step <= kReach; step *= 2) {
      hi = numel_ - finger_ > step ? finger_ + step : numel_;
      if (key(hi) >= jel || hi == numel_) break;
      lo = hi;
    }
    if (key(hi) >= jel) {
      while (hi - lo > 1) {  // key(lo) < jel <= key(hi)
        const int32_t mid = lo + (hi - lo) / 2;
        if (key(mid) < jel) {
          lo = mid;
        } else {
          hi = mid;
        }
      }
      if (key(hi) != jel) {
        finger_ = lo;
        return 0;
      }
      finger_ = hi;
      return hi;
    }
    if (hi == numel_) {  // every key is below jel
      finger_ = numel_;
      return 0;
    }
  }
  // Otherwise narrow the table to the stretch that holds that record: the
  // samples below jel end just before it. qv0431 searches the stretch.
  int32_t first = 1;
  int32_t count = numel_;
  if (sample_count_ > 0) {
    const int32_t* samples = samples_.get();
    const auto below = static_cast<int32_t>(
        std::lower_bound(samples, samples + sample_count_, jel) - samples);
    if (below == 0) {
      count = 1;  // key(1) is not below jel
    } else {
      first = (below - 1) * kSpacing + 2;  // after the last sample below jel
      count = std::min(kSpacing, numel_ - first + 1);
      if (count < 1) {  // every key is below jel
        finger_ = numel_;
        return 0;
      }
    }
  }
  int32_t ic = 0;
  general::qv0431(idelem_.subspan(static_cast<std::size_t>(first - 1) * 4,
                                  static_cast<std::size_t>(count) * 4),
                  4, count, 4, jel, ic);
  if (ic == 0) {
    if (first > 1) finger_ = first - 1;  // a key below jel
    return 0;
  }
  finger_ = first - 1 + ic;
  return finger_;
}

int32_t new_property_id(int32_t jel, int32_t jpid, int32_t nlevels,
                        std::span<const int32_t> idelem, ElementSearch& search,
                        int32_t& level_flag) {
  const int32_t ic = search.find(jel);
  if (ic > 0) {
    int32_t lev = idelem[static_cast<std::size_t>(ic - 1) * 4 + 2];
    level_flag = lev + 1;
    return jpid * 10 + lev;
  }
  level_flag = 0;
  return jpid * 10 + nlevels - 1;
}

void stvsne(plat::OutputFile& deck, std::span<char> card,
            std::span<const int32_t> idelem, int32_t nlevels,
            ElementSearch& search) {
  int32_t jel = 0;
  int32_t jpid = 0;
  if (!read_element_card(card, jel, jpid)) return;
  int32_t flag = 0;
  const int32_t npid =
      new_property_id(jel, jpid, nlevels, idelem, search, flag);
  plat::Text<8> text;
  plat::write_int(text, npid);
  stvspf(card, text, 3);
  stvswl(deck, card);
}

void stvstd(plat::InputFile& input, plat::OutputFile& deck, int32_t nlevels,
            int32_t numel, std::span<const int32_t> idelem, int32_t& pcount,
            int32_t& status) {
  pcount = 0;
  deck.write_line("$DATA WRITTEN IN THIS FILE IS FOR DENSITY VISUALIZATION.");
  deck.write_line("$--------------DO NOT USE AS KORVIST INPUT--------------");
  CardLine card;
  // Head: copied as read up to and including its "BEGIN" line.
  for (;;) {
    status = input.read_line(card);
    if (status != plat::kOk) return;
    int32_t n = itvsal(card);
    if (n > 0)
      deck.write_line(
          std::string_view(card.data(), static_cast<std::size_t>(n)));
    stvscl(card);
    if (is_begin_line(card)) break;
  }
  // Bulk section, up to "ENDDATA".
  ElementSearch search(idelem, numel);
  for (;;) {
    std::string_view as_read;
    const CardKind kind = read_bulk_line(input, card, "CP", as_read, status);
    if (status != plat::kOk) return;
    switch (kind) {
      case CardKind::kEndData:
        return;
      case CardKind::kElement:
        stvsne(deck, card, idelem, nlevels, search);
        break;
      case CardKind::kProperty:
        if (pcount < INT32_MAX) ++pcount;
        break;
      case CardKind::kOther:
        copy_as_read(deck, as_read);
        break;
    }
  }
}

}  // namespace stratavis
