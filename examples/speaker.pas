{ Sound, NoSound and Delay for Free Pascal on Linux, as Turbo Pascal's Crt unit gave them,
  for the procedures and tables of the "Pascal 1" and "Pascal 2" output forms.

  The tone goes to the first of these that works: the Linux console's tone (KIOCSOUND) on
  a text console the program may beep on; the PC speaker's input device; else nothing, and
  the tune keeps its timing in silence. With QV_SPEAKER_LOG set, nothing sounds and nothing
  waits: each Delay writes a line "FREQUENCY MS" (0 for silence) to that file, or to
  standard output for "-". }
unit Speaker;

{$mode objfpc}

interface

procedure Sound(Hz: LongInt);
procedure NoSound;
procedure Delay(Ms: LongInt);

implementation

uses BaseUnix, SysUtils;

{$PACKRECORDS C}

const
  TimerHz = 1193180;  { the PC's timer clock: a tone of Hz is this count divided by Hz }
  KIOCSOUND = $4B2F;
  EV_SND = $12;
  SND_TONE = $02;
  SpeakerDevice = '/dev/input/by-path/platform-pcspkr-event-spkr';

type
  TWay = (Unchosen, Console, InputDevice, Silent, LogFile);
  TInputEvent = record
    Seconds, MicroSeconds: PtrInt;
    EventType, Code: Word;
    Value: LongInt;
  end;

var
  Way: TWay = Unchosen;
  Fd: cint = -1;
  Log: Text;
  Current: LongInt = 0;  { what sounds now; 0 for silence }

procedure SetTone(Hz: LongInt);
var
  Event: TInputEvent;
  Count: PtrInt;
begin
  case Way of
    Console:
      begin
        if Hz > 0 then Count := TimerHz div Hz else Count := 0;
        FpIoctl(Fd, KIOCSOUND, Pointer(Count));
      end;
    InputDevice:
      begin
        FillChar(Event, SizeOf(Event), 0);
        Event.EventType := EV_SND;
        Event.Code := SND_TONE;
        Event.Value := Hz;
        if FpWrite(Fd, Event, SizeOf(Event)) <> SizeOf(Event) then Way := Silent;
      end;
  end;
end;

procedure Choose;
const
  Consoles: array[1..3] of AnsiString = ('/dev/tty', '/dev/tty0', '/dev/console');
var
  Name: AnsiString;
  K: Integer;
  Handle: cint;
begin
  if Way <> Unchosen then Exit;
  Way := Silent;
  Name := GetEnvironmentVariable('QV_SPEAKER_LOG');
  if Name <> '' then
  begin
    if Name = '-' then
      Assign(Log, '')
    else
      Assign(Log, Name);
    {$I-}
    if (Name <> '-') and FileExists(Name) then Append(Log) else Rewrite(Log);
    {$I+}
    if IOResult = 0 then Way := LogFile;
    Exit;
  end;
  for K := Low(Consoles) to High(Consoles) do
  begin
    Handle := FpOpen(Consoles[K], O_WRONLY or O_NOCTTY);
    if Handle < 0 then Continue;
    if FpIoctl(Handle, KIOCSOUND, nil) = 0 then
    begin
      Fd := Handle;
      Way := Console;
      Exit;
    end;
    FpClose(Handle);
  end;
  Handle := FpOpen(SpeakerDevice, O_WRONLY);
  if Handle >= 0 then
  begin
    Fd := Handle;
    Way := InputDevice;
  end;
end;

{ Below 19 Hz, which the PC's timer cannot make, silence. }
procedure Sound(Hz: LongInt);
begin
  Choose;
  if Hz >= 19 then Current := Hz else Current := 0;
  SetTone(Current);
end;

procedure NoSound;
begin
  Choose;
  Current := 0;
  SetTone(0);
end;

procedure Delay(Ms: LongInt);
begin
  Choose;
  if Way = LogFile then
  begin
    WriteLn(Log, Current, ' ', Ms);
    Flush(Log);
    Exit;
  end;
  if Ms > 0 then Sleep(Ms);
end;

finalization
  { A tone left on when the program ends would go on sounding. }
  if Way in [Console, InputDevice] then SetTone(0);
  if Way = LogFile then Close(Log);
end.
