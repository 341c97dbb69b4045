// Fills the layout of a message box, read from the resource file, with its arguments without ever handing the
// layout to printf: a layout with the wrong directives cannot read what is not there.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// An argument: a text, or (text null) a number.
struct MessageArgument {
  const std::string* text;
  std::int32_t number;
};

// Each %s takes the next argument when it is a text and each %d, %i or %u when it is the number; %% is a percent
// sign. A directive that does not match the next argument, finds none left or is of another kind is copied as
// written and takes no argument.
std::string FillMessageLayout(std::string_view layout, std::initializer_list<MessageArgument> arguments);
