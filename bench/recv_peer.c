/* The loopback yardstick for a reply: one connection to 127.0.0.1, the request line, then recv
 * into one buffer of the given size until the server closes. Nothing is converted or kept.
 *
 *   recv_peer PORT BUFFER_BYTES EXPECTED_BYTES
 *
 * Exits 0 only when exactly EXPECTED_BYTES arrived.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: recv_peer PORT BUFFER_BYTES EXPECTED_BYTES\n");
        return 2;
    }
    size_t size = strtoul(argv[2], NULL, 10);
    unsigned long long expected = strtoull(argv[3], NULL, 10);
    char* buffer = malloc(size);
    int s = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in address = {0};
    address.sin_family = AF_INET;
    address.sin_port = htons((unsigned short)atoi(argv[1]));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (!buffer || s < 0 || connect(s, (struct sockaddr*)&address, sizeof address) != 0) return 1;
    if (send(s, "\r\n", 2, 0) != 2) return 1;
    unsigned long long total = 0;
    ssize_t n;
    while ((n = recv(s, buffer, size, 0)) > 0) total += (unsigned long long)n;
    close(s);
    free(buffer);
    if (n < 0 || total != expected) {
        fprintf(stderr, "recv_peer: %llu bytes of %llu\n", total, expected);
        return 1;
    }
    return 0;
}
