// Stand-in for the archive browser: opens nothing and leaves the current
// patient as it is.
int main() { return 0; }
