// wsconfig: the widget library's configuration tables (shapes, sub-display
// shapes, window colours, fonts) from their readable sources into C++: a
// header with the id enums and a source with the rows the configuration
// classes copy from.
//
// Source (one item a line, "#" starts a comment, blank lines ignored):
//   enum <EnumType> <EndName> <count>       the ids 0 .. count-1
//   array <ArrayName> <row name>...         a value table with these rows
//   colors <ArrayName>                      or the colour table
//   <id> <NAME> <value>...                  every id once, in order: a value
//                                           per row (decimal or 0x hex, 32
//                                           bits signed); a colour is
//                                           entry(N), N 0..571, or 0x0000
//                                           to 0xFFFF
// Names are C identifiers, unique across all the tables of one run.
//
// Output is a pure function of the sources (byte-identical on every run).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wsconfig {

constexpr int32_t kColorTableEntries = 572;  // colours of a system colour table

struct Row {
  int32_t id = 0;
  std::string name;
  std::vector<int64_t> values;  // one per row name; colours: see bEntry
  bool bEntry = false;          // colour taken from the system table (value = entry)
};

struct Table {
  std::string source;  // file name, as given
  std::string enumType, endName, arrayName;
  int32_t count = 0;
  bool bColors = false;
  std::vector<std::string> rowNames;  // value tables
  std::vector<Row> rows;
};

// Parses one source; FALSE with "<file>:<line>: <reason>" in *why.
bool ParseTable(const std::string& text, const std::string& file, Table* out, std::string* why);
// Checks names across tables; FALSE with "<file>:<line>: <reason>".
bool CheckTables(const std::vector<Table>& tables, std::string* why);

std::string IdsHeader(const std::vector<Table>& tables);
std::string TablesSource(const std::vector<Table>& tables, const std::string& headerName);

// Reads the sources and writes the header and the source; FALSE with a
// message naming the file (and line) at fault.
bool Generate(const std::string& headerPath, const std::string& sourcePath,
              const std::vector<std::string>& sources, std::string* why);

}  // namespace wsconfig
