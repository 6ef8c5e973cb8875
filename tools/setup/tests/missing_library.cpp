// A library that the test engine needs and that is never installed beside it.
int SetupMissingLibraryValue() { return 0; }
