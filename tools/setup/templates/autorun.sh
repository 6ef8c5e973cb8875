#!/bin/sh
# A desktop offers to run this file when the disc is inserted, and runs it only after asking.
# It starts the saver's setup from the disc's own folder.
cd "$(dirname "$0")" || exit 1
exec ./setup.exe
