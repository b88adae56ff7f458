/*
 * Program entry point; RunApp's result becomes the exit code.
 */
#include "app/app.h"

int main(int argc, char** argv) { return sg::RunApp(argc, argv); }
