// The POSIX side of the sockets, behind an interface free of the system's socket names so that
// the Winsock files never see both. Failures return the errno value; descriptors are always
// non-blocking and close-on-exec (Winsock's blocking mode is emulated above them).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::net::os {

// A descriptor, or -1 with *error set.
int OpenInternetSocket(bool ipv6, bool datagram, int protocol, int* error);
void CloseDescriptor(int fd);

// 0 when connected at once, EINPROGRESS while the connection is being made, else the failure.
int StartConnect(int fd, std::uint32_t addressNetworkOrder, std::uint16_t portNetworkOrder);
int StartConnect6(int fd, const unsigned char (&address)[16], std::uint32_t scope,
                  std::uint16_t portNetworkOrder);
// The failure of a finished non-blocking connect (SO_ERROR), 0 when it connected.
int ConnectResult(int fd);

// A count, or -1 with *error set (EAGAIN when nothing can be moved now). No SIGPIPE.
long SendSome(int fd, const char* data, std::size_t size, int* error);
long ReceiveSome(int fd, char* data, std::size_t size, bool peek, int* error);

// What a read would find now, without taking anything.
enum class ReadState { Nothing, Data, EndOfStream, Failed };
ReadState PeekReadState(int fd, int* error);

// poll() events of the descriptor that are present right now.
short ReadyEvents(int fd, short events);

}  // namespace platform::net::os
