#include "monitor/seams/startup_seams.h"

char file_name[21] = "";
char pathname_exam[101] = "/home/ArchiveExam";
int flag_restore = 0;
