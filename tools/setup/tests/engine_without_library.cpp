// An engine that cannot start where its library is missing.
int SetupMissingLibraryValue();

int main() { return SetupMissingLibraryValue(); }
