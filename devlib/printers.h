// Printers: before a print the spooler of the USB printer (and, when
// "/etc/netprinter" says one is configured, of the network printer) must run.
#pragma once

struct PpPrintContext_t;

// 0 when a printer is ready, -1 otherwise (message on the console). A
// missing "/dev/usb" leaves only the network printer's result.
int init_printer();
// Starts the network printer's spooler; 0 once "/dev/printers/netprinter"
// exists, -1 when it does not appear.
int init_netprinter();
// Starts "/home/statusPrint" without waiting when the context's printer is
// the network printer.
void affStatusNetPrinter(PpPrintContext_t* pc);
