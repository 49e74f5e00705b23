// The index recap on the printed pages: one table a recap page, 25 rows a
// table (a pair of slots a row, right-side vessels left), the same column
// titles on each, the global comment under the first table's rows.
#pragma once

// Builds the tables from frame page `first_page` (from 0) on; nothing when
// they exist already.
void showTabIndexRecapPrint(int first_page);
// Builds the row of slot s in its table.
void setWidgetTabIndexPrint(int slot);
void fillLabelsWidgetTabRecapPrint();
// Puts the tables where they stand while page p (from 1) is printed.
void moveTabIndexRecapPrint(int page);
// Destroys the tables and forgets their widgets; nothing without them.
void removeTabIndexRecapPrint();
// Number of recap tables built (0 without a printed recap).
int printedRecapTables();
