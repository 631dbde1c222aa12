#include "engine/Log.h"

int main() {
    eng::log("Kestrelgate");
    return 0;
}
