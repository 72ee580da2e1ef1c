#include "pivlo/pivlo.h"

int main(int argc, char** argv) {
    return orvane::runPivlo(argc, argv);
}
