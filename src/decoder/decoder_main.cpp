// lumora-decoder: the confined process that decodes every picture the slideshow shows. The
// program starts it with its socket as descriptor 3; it is not meant to be run by hand.

#include "decoder/worker_main.h"
#include "formats/picture_decoder.h"

int main(int argc, char** argv) {
    return lumora::decoder::runWorker(argc, argv, &lumora::formats::decodePictureFile);
}
