/* The designs the receive fuzzer drives, with glue the build writes for each
 * (codegen_design_sources): receive one message through the generated
 * interface and, when one is decoded, print it, send it again into the test
 * socket and release what the decoder allocated. */
#ifndef FUZZ_DESIGNS_H
#define FUZZ_DESIGNS_H

#ifdef __cplusplus
extern "C" {
#endif

/* The read function's result; *packet is the index of the packet decoded
 * (-1 for none) and *send_result what sending it again returned. */
typedef int (*fuzz_receive_function)(int *packet, int *send_result);

struct fuzz_design {
    const char *name;
    int udp;
    fuzz_receive_function receive;
};

extern const struct fuzz_design fuzz_designs[];
extern const int fuzz_design_count;

#ifdef __cplusplus
}
#endif

#endif
