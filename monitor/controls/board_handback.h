// Leaving the program: the gates go to the no-probe record and, when the
// board is live, it is put in its neutral state so tcdhome can take it over.
#pragma once

// 1 once this run has started an acquisition on the board: the board is then
// handed back neutral even after a save switched the program to the archive.
extern int flag_board_acquired;

void setParamOndixTCD();
