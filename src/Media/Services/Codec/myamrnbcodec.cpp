/*
 * Wraps the opencore AMR-NB encoder so that blocks of PCM bytes become frames laid end to end.
 * CreateEnc() opens the library's state, Enc() feeds it one block at a time, and DeleteEnc() has
 * to close it, as the struct has no destructor.
 */
#include "Media/Services/Codec/myamrnbcodec.h"

#include <QLoggingCategory>
#include <QtEndian>

#include <opencore-amrnb/interf_enc.h>

#include <cstring>

Q_LOGGING_CATEGORY(lcAmrEncoder, "pendari.tools.amr")

int MyAMRNBEnc::Enc(unsigned char *out, const unsigned char *in, int length)
{
    if (length < 1 || !state)
        return 0;
    short samples[160];
    const int samplesPerBlock = qMin<int>(blockSize / 2, int(std::size(samples)));
    int consumed = 0;
    int written = 0;
    // 700 bytes of input give two frames, 26 bytes, and leave 60 bytes unread; out needs room for
    // 13 bytes per whole block.
    while (consumed + blockSize <= length) {
        qFromLittleEndian<qint16>(in + consumed, samplesPerBlock, samples);
        const int size = Encoder_Interface_Encode(state, MR475, samples, out + written, 0);
        // With DTX off every block is a full speech frame; anything else would misalign the file.
        if (size != frameSize) {
            qCWarning(lcAmrEncoder) << "the encoder gave a frame of" << size << "bytes instead of" << frameSize;
            // The frames before this one stay valid and are counted in the result.
            break;
        }
        consumed += blockSize;
        written += frameSize;
    }
    return written;
}

MyAMRNBEnc *CreateEnc(const char *codecName)
{
    if (!codecName || std::strcmp(codecName, "amrnb") != 0)
        return nullptr;
    void *state = Encoder_Interface_init(0);
    if (!state)
        return nullptr;
    auto *encoder = new MyAMRNBEnc;
    encoder->state = state;
    return encoder;
}

void DeleteEnc(MyAMRNBEnc *encoder)
{
    if (!encoder)
        return;
    if (encoder->state)
        Encoder_Interface_exit(encoder->state);
    delete encoder;
}
