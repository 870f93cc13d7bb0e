/*
 * Builds the help as one string, header and syntax first and then the options, of which only the
 * first line comes from the identity.
 */
#include "converters/help_text.h"

namespace converters {

std::string HelpText(const ProgramIdentity& id) {
  std::string name(id.name);
  std::string s;
  s += "\n" + name + " " + std::string(id.version) + "  " +
       std::string(id.title) + "  [" + std::string(id.buildDate) + "]\n";
  s += " Syntax: " + name + " [options...] " + std::string(id.sourceSyntax) +
       " d:/dir/veltconf\n";
  // MKDOOR's identity sets this and MKBOARD's does not, so only MKDOOR shows the second syntax.
  if (id.percentSource)
    s += "    alt: " + name + " [options...] %confinfo% d:/dir/veltconf\n";
  s += "Options:\n";
  s += std::string(id.sourceOption) + "\n";
  s += "  -m = monochrome    d:/dir/veltconf = Velt VELTCONF to write/update\n";
  s += "  -c = CGA snow      \n";
  s += "  -i = ignore date -- default is to check filedates before executing\n";
  return s;
}

}  // namespace converters
