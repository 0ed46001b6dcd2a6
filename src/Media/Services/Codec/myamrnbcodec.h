#pragma once

// The AMR-NB encoder the recorder's conversion rests on: 160 samples in, one 13-byte frame of
// mode 4.75 kbit/s out, in the storage form of RFC 4867.
struct MyAMRNBEnc
{
    int blockSize = 320; // input bytes per frame: 160 signed 16-bit little-endian samples
    int frameSize = 13;  // header byte 0x04 and 12 payload bytes
    void *state = nullptr;

    // Encodes whole blocks of length bytes of samples into consecutive frames at out; returns
    // the bytes written. A trailing rest shorter than a block is not encoded.
    int Enc(unsigned char *out, const unsigned char *in, int length);
};

// A new encoder for the codec name "amrnb", with discontinuous transmission off so that every
// block gives a speech frame; null for any other name.
MyAMRNBEnc *CreateEnc(const char *codecName);
void DeleteEnc(MyAMRNBEnc *encoder);
