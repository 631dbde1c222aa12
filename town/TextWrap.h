#pragma once

#include <string>
#include <vector>

// Word wrapping for every composed text of the game (detail views, level-up
// faces): the text is cut at each separator into words and rebuilt with a
// line break before the word that makes a line reach the width. Every word
// but the last keeps one space after it, also at the end of a broken line;
// the count of a new line starts with its first word alone, without its
// space; a first word that alone reaches the width opens the text with a
// break. Callers use the separator " " and the width 34.
std::string automaticNewLineString(const std::string& separator, const std::string& text, int width);

// Wrapping by whole pieces of a sentence: a running length adds each piece's
// length, and once it reaches the limit a line break goes before that piece
// and the running length restarts at the piece's length. The detail view
// builds the sentences of a gear's triggered passive this way (limit 35).
std::string wrapPieces(const std::vector<std::string>& pieces, int limit);
