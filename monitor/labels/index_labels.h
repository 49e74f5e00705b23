// The index labels of the spectrum panes: each gate's four chosen indices of
// both flow directions, as the processing holds them now.
#pragma once

void displayIndicePane();
