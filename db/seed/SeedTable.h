#pragma once

#include "db/seed/SeedValue.h"

#include <initializer_list>
#include <string>
#include <vector>

// The seed rows of one table (or of one chunk of the talk table): the table's
// name, the columns the statement fills in the order its rows give them, and
// the rows. It assembles the one multi-row insert statement that fills the
// table at a rebuild: "insert into NAME(A, B) values (1, 'x'),(2, 'y')".
// A table without rows has no statement (an empty text).
class SeedTable {
public:
    using Row = std::vector<SeedValue>;

    SeedTable(std::string name, std::initializer_list<const char*> columns, std::initializer_list<Row> rows);

    const std::string& getName() const { return name; }
    const std::vector<std::string>& getColumns() const { return columns; }
    const std::vector<Row>& getRows() const { return rows; }

    // Index of the first row whose width differs from the column list, or -1
    // when every row fits. Such a row would make the database refuse the
    // whole statement.
    int findMisshapenRow() const;

    // The insert statement, or an empty text when there are no rows. A
    // misshapen row is logged; the text is still built, and the database
    // refuses it (the rebuild logs that too).
    std::string insertText() const;

private:
    std::string name;
    std::vector<std::string> columns;
    std::vector<Row> rows;
};
