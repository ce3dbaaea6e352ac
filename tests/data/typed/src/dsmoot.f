      SUBROUTINE DSMOOT( N, X )
*     Replaces each inner element of the first NMAX elements of X by
*     the mean of itself and its neighbours.
      INTEGER            N
      DOUBLE PRECISION   X( N )
      INTEGER            NMAX
      PARAMETER          ( NMAX = 16 )
      DOUBLE PRECISION   THIRD
      PARAMETER          ( THIRD = 1.0D0 / 3.0D0 )
      DOUBLE PRECISION   WORK( NMAX )
      INTEGER            I, M
      INTRINSIC          MIN
      M = MIN( N, NMAX )
      DO 10 I = 1, M
         WORK( I ) = X( I )
   10 CONTINUE
      DO 20 I = 2, M - 1
         X( I ) = ( WORK( I-1 )+WORK( I )+WORK( I+1 ) )*THIRD
   20 CONTINUE
      RETURN
      END
